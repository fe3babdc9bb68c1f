#pragma once
// What screens need of the running application: the current user, the launch and the main
// interface, the login screen, the top screen and the flags screens hand each other through it.
// The application delegate implements it; a screen reaches it through `shared()` and so never
// depends on the layer that holds the delegate. A test installs the real delegate or a fake.
#include <memory>

#include "ui/Geometry.h"

class ModelUser;
class WrappersUser;
namespace ui {
class TabBarController;
class ViewController;
class Window;
}  // namespace ui

class KivoraApplication {
public:
    virtual ~KivoraApplication() = default;

    // The running application's delegate when it implements this, else nullptr.
    static std::shared_ptr<KivoraApplication> shared();

    // The live current user; safe to read from any thread while another replaces it.
    virtual std::shared_ptr<ModelUser> user() const = 0;
    virtual void setUser(std::shared_ptr<ModelUser> user) = 0;
    // Makes the stored session current, rebuilds the tab bar and asks for the launch data.
    virtual void launch() = 0;
    // A new tab bar of four stacks as the window's root.
    virtual void showMain() = 0;
    // The login screen, presented modally over `from` at the root of its own stack.
    virtual void presentLogin(ui::ViewController& from) = 0;
    // The frontmost screen of the normal-level window.
    virtual ui::ViewController* getCurrentPresentViewContorller() const = 0;

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::TabBarController> tabBarController;
    bool isfromsecondpage = false;
    bool needRedirectToWebPage = false;
    std::shared_ptr<WrappersUser> followee;

    // The horizontal position the pick-up page's lists share. A change posts kOffSetKey (object:
    // this application, as a const KivoraApplication*) on the main queue; the same value posts
    // nothing, so lists that follow it come to rest.
    ui::Point offSet() const { return offSet_; }
    void setOffSet(ui::Point point);

private:
    ui::Point offSet_;
};
