# The Windows build's test program. CTest runs it under Wine (the
# cross-compiling emulator) on the machine that runs ctest, one entry per test
# suite: a Wine start per case would cost more than the cases. The loopback
# servers, nginx and the other programs of the machine (python3, sha256sum,
# unzip) run outside Wine, started through support/programs/host_bridge.py;
# nginx, openssl and the test authority come from the build root
# (HALCYON_HOST_BUILDROOT, set by scripts/test-windows).
#
# Left out, with the reason:
#   app/headless_*_test.cpp        fork and POSIX signals to kill installs, bind mounts, tmpfs, and the test
#                                  release host on 443 by a name only the build root resolves; the
#                                  headless installs under Wine are in scripts/windows_end_to_end.sh instead
#   app/program_entry_test.cpp, app/window_end_to_end_test.cpp, host/window_mode_test.cpp
#                                  a display: Xvfb, xdotool and Xlib
#   host/fallback_fonts_test.cpp   fontconfig; host/desktop_install_test.cpp  the Linux desktop files
#   ui/reference_images_test.cpp   pixel for pixel against the Linux pictures, whose text edges SDL 3.2
#                                  draws differently; windows.screenshots compares them with a tolerance
#   ui/screens/window_install_test.cpp  the Modrinth hand-off through desktop entries
#   files/safe_file_test.cpp       POSIX permissions, rlimits and fork; files/safe_file_windows_test.cpp instead
#   launchers/launcher_folders_test.cpp  HOME and XDG folders; launchers/folder_candidates_windows_test.cpp instead
#   install/destinations/*_linux_test.cpp, modpack_test.cpp  /proc, the desktop entries' commands, xdg-open
#   install/destinations/prism_staging_test.cpp  directory symlinks, which Wine cannot make
set(HALCYON_WINDOWS_TEST_SOURCES
  app/app_config_test.cpp app/command_line_test.cpp
  base/json_document_test.cpp base/text_test.cpp
  files/sha256_test.cpp files/zip_writer_test.cpp
  host/embedded_assets_test.cpp
  install/deep_documents_test.cpp install/install_plan_test.cpp install/install_progress_test.cpp
  install/install_job_test.cpp install/preview_install_test.cpp
  install/destinations/fabric_loader_test.cpp install/destinations/launcher_profiles_test.cpp
  install/destinations/prism_pack_test.cpp
  net/http_client_test.cpp net/url_test.cpp
  release/built_in_release_test.cpp release/installer_update_test.cpp release/release_check_test.cpp release/labels_test.cpp release/parser_robustness_test.cpp
  release/release_list_test.cpp release/versions_test.cpp
  host/host_test.cpp host/load_image_test.cpp host/solid_fills_test.cpp host/window_scale_test.cpp
  ui/app_test.cpp ui/drawing_test.cpp ui/metrics_test.cpp ui/screens_test.cpp ui/text_test.cpp
  ui/screens/installing_screen_test.cpp ui/screens/launcher_folders_tab_test.cpp
  ui/screens/release_notes_tab_test.cpp ui/screens/result_screens_test.cpp
  ui/widgets/button_test.cpp ui/widgets/controls_test.cpp ui/widgets/decorations_test.cpp)
file(GLOB_RECURSE windows_only CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *_windows_test.cpp)
# The window's tests draw on an offscreen host, as on Linux; the real-window support needs Xlib.
set(HALCYON_WINDOWS_WINDOW_TEST_SUPPORT support/window/offscreen_picture.cpp support/window/app_on_screen.cpp)
add_executable(windows_tests ${HALCYON_WINDOWS_TEST_SOURCES} ${windows_only} ${HALCYON_WINDOWS_WINDOW_TEST_SUPPORT}
               $<TARGET_OBJECTS:halcyon_settings>)
target_link_libraries(windows_tests PRIVATE halcyon_test_support halcyon_window_app GTest::gtest_main GTest::gmock)
target_link_options(windows_tests PRIVATE -static)
# The end-to-end run serves the sample release.
add_dependencies(windows_tests halcyon-sample-jar)
set(suites "")
foreach(source ${HALCYON_WINDOWS_TEST_SOURCES} ${windows_only})
  file(STRINGS ${source} lines REGEX "^(TEST|TEST_F|TEST_P)\\(")
  foreach(line ${lines})
    string(REGEX REPLACE "^TEST[_FP]*\\(([A-Za-z0-9_]+),.*" "\\1" suite "${line}")
    list(APPEND suites ${suite})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES suites)
# Cases that wait out a time-out get entries of their own, so that the rest
# runs beside them.
set(slow_cases HttpClient.StalledResponseTimesOut)
foreach(suite ${suites})
  set(leave_out "")
  foreach(case ${slow_cases})
    if(case MATCHES "^${suite}\\.")
      string(APPEND leave_out ":${case}")
    endif()
  endforeach()
  string(REGEX REPLACE "^:" "-" leave_out "${leave_out}")
  # Parameterised suites carry an instantiation prefix: Prefix/Suite.Case/N.
  add_test(NAME windows.${suite} COMMAND windows_tests --gtest_filter=${suite}.*:*/${suite}.*${leave_out})
  set_tests_properties(windows.${suite} PROPERTIES TIMEOUT 300)
endforeach()
foreach(case ${slow_cases})
  add_test(NAME windows.${case} COMMAND windows_tests --gtest_filter=${case})
  set_tests_properties(windows.${case} PROPERTIES TIMEOUT 300)
endforeach()

# A process that holds a named mutex, as a running Minecraft Launcher does.
add_executable(hold_mutex support/programs/hold_mutex_windows.cpp)
target_link_options(hold_mutex PRIVATE -static)
add_dependencies(windows_tests hold_mutex)
# A program started with arguments (the Modrinth App): writes them down.
add_executable(record_arguments support/programs/record_arguments_windows.cpp)
target_link_options(record_arguments PRIVATE -static -municode)
add_dependencies(windows_tests record_arguments)
# Compares the Windows program's screenshots with the Linux references.
add_executable(compare_pictures support/programs/compare_pictures_windows.cpp)
target_link_libraries(compare_pictures PRIVATE halcyon_imgui)
target_link_options(compare_pictures PRIVATE -static)
add_dependencies(windows_tests compare_pictures)

# End to end under Wine: the program itself against the loopback servers. It
# holds the launcher's mutex for a while, which the probe's own test must not see.
add_test(NAME windows.headless_installs
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/windows_end_to_end.sh $<TARGET_FILE:halcyon-installer>
          $<TARGET_FILE:halcyon-installer-testhost> $<TARGET_FILE:hold_mutex> ${HALCYON_SAMPLE_JAR}
          ${CMAKE_SOURCE_DIR} ${HALCYON_TEST_META_PORT})
set_tests_properties(windows.headless_installs PROPERTIES TIMEOUT 300 RESOURCE_LOCK minecraft_launcher_mutex)
set_tests_properties(windows.WindowsLauncherProbe PROPERTIES RESOURCE_LOCK minecraft_launcher_mutex)

# The screenshot mode for every screen, beside the Linux references.
add_test(NAME windows.screenshots
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/windows_screenshots.sh $<TARGET_FILE:halcyon-installer>
          $<TARGET_FILE:compare_pictures> ${CMAKE_SOURCE_DIR})
set_tests_properties(windows.screenshots PROPERTIES TIMEOUT 300)
