// What the interface asks of the platform.
#pragma once

#include <string>

namespace halcyon {

class HostServices {
public:
    virtual ~HostServices() = default;
    // Opens the system's folder picker and returns at once; the answer comes
    // back later through the frame loop (FrameClient::onFolderChosen or onFolderDialogFailed).
    virtual void chooseFolder(const std::string& startFolder) = 0;
    virtual void copyToClipboard(const std::string& text) = 0;
    // Ends the frame loop after the current pass.
    virtual void requestQuit() = 0;
    // A web address or a file address; true when the system took it.
    virtual bool openUrl(const std::string& url) = 0;
};

}  // namespace halcyon
