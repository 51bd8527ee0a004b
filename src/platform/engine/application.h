#pragma once
// The application as the game sees it: which platform it runs on, opening an address in the
// system browser, and the quit request. Pause and resume go through the Engine, which owns the
// lifecycle calls.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cs::engine {

class Application {
 public:
  // The running platform's identity, e.g. "Linux"; the frontend or a test may set another.
  const std::string& platform() const { return platform_; }
  void setPlatform(std::string p) { platform_ = std::move(p); }
  bool isMobile() const { return mobile_; }
  void setMobile(bool m) { mobile_ = m; }

  // Opens the address in the system browser. Only http:// and https:// addresses are accepted
  // (anything else could start a program); returns whether it was handed on.
  bool openUrl(std::string_view url);
  // The addresses that were accepted, in order (tests and the automation mode read them).
  const std::vector<std::string>& openedUrls() const { return opened_; }
  // Who really opens the address: set by the frontend. Without one the request is only recorded.
  using Launcher = std::function<void(const std::string& url)>;
  void setLauncher(Launcher l) { launcher_ = std::move(l); }

  static bool isWebAddress(std::string_view url);

  // How the program was started: the developer tools flag, no window, the data folder.
  bool devMode() const { return devMode_; }
  void setDevMode(bool on) { devMode_ = on; }
  bool headless() const { return headless_; }
  void setHeadless(bool on) { headless_ = on; }
  const std::string& dataDir() const { return dataDir_; }
  void setDataDir(std::string d) { dataDir_ = std::move(d); }

  // Saving a picture of the window: set by the frontend; absent in headless runs.
  using ScreenshotHandler = std::function<bool(const std::string& file, std::string* error)>;
  void setScreenshotHandler(ScreenshotHandler h) { screenshot_ = std::move(h); }
  bool canScreenshot() const { return static_cast<bool>(screenshot_); }
  bool screenshot(const std::string& file, std::string* error);

 private:
  std::string platform_ = "Linux";
  bool mobile_ = false;
  std::vector<std::string> opened_;
  Launcher launcher_;
  bool devMode_ = false;
  bool headless_ = false;
  std::string dataDir_;
  ScreenshotHandler screenshot_;
};

}  // namespace cs::engine
