// The other yardstick for the installer's window: a minimal Java Swing window
// of the same size and background, centred, with a label and a button.
// Compiled and run by bench/window_measure.sh.
import java.awt.BorderLayout;
import java.awt.Color;
import java.awt.Dimension;
import java.awt.FlowLayout;
import javax.swing.JButton;
import javax.swing.JFrame;
import javax.swing.JLabel;
import javax.swing.JPanel;
import javax.swing.SwingUtilities;

public final class SwingWindow {
    public static void main(String[] args) {
        SwingUtilities.invokeLater(() -> {
            JFrame frame = new JFrame("Swing window");
            frame.setDefaultCloseOperation(JFrame.EXIT_ON_CLOSE);
            JPanel panel = new JPanel(new BorderLayout());
            panel.setBackground(new Color(0x17, 0x16, 0x15));
            panel.setPreferredSize(new Dimension(1000, 640));
            JPanel top = new JPanel(new FlowLayout(FlowLayout.LEFT));
            top.setOpaque(false);
            JLabel label = new JLabel("A minimal Swing window");
            label.setForeground(Color.WHITE);
            top.add(label);
            top.add(new JButton("Install"));
            panel.add(top, BorderLayout.NORTH);
            frame.setContentPane(panel);
            frame.pack();
            frame.setLocationRelativeTo(null);
            frame.setVisible(true);
        });
    }
}
