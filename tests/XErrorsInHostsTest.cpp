#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/BareXDisplay.h"

#if defined(__linux__)
    #include <X11/Xlib.h>

    #include <atomic>
    #include <thread>

namespace
{
// Another program on the same X server whose windows take the keyboard and are destroyed in turn, as
// a host's splash and progress windows do while a plug-in's window opens.
class WindowsTakingTheKeyboardInTurn
{
public:
    WindowsTakingTheKeyboardInTurn() : display(XOpenDisplay(nullptr))
    {
        if (display != nullptr)
            churn = std::thread([this] { run(); });
    }

    ~WindowsTakingTheKeyboardInTurn()
    {
        stop();
        if (display != nullptr)
            XCloseDisplay(display);
    }

    void stop()
    {
        stopping = true;
        if (churn.joinable())
            churn.join();
    }

    ::Display* getDisplay() const { return display; }
    int windowsFocused() const { return focused; }

private:
    void run()
    {
        const ::Window root = DefaultRootWindow(display);
        while (! stopping)
        {
            const ::Window window = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
            XMapWindow(display, window);
            XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
            XSync(display, False); // the window has the keyboard for a moment
            XDestroyWindow(display, window);
            XSync(display, False);
            ++focused;
        }
    }

    ::Display* display;
    std::atomic<bool> stopping { false };
    std::atomic<int> focused { 0 };
    std::thread churn;
};

// The process's X error handler, as a host installs it (a GTK 2 host's ends the process on any
// error, on any connection): here it counts the errors that are not the other program's own.
class ErrorsReachingTheProcessHandler
{
public:
    explicit ErrorsReachingTheProcessHandler(::Display* ignoredIn)
    {
        ignored = ignoredIn;
        count = 0;
        lastRequest = 0;
        previous = XSetErrorHandler(record);
    }

    ~ErrorsReachingTheProcessHandler() { XSetErrorHandler(previous); }

    static inline std::atomic<int> count { 0 };
    static inline std::atomic<int> lastRequest { 0 };

private:
    static int record(::Display* display, XErrorEvent* error)
    {
        if (display != ignored)
        {
            ++count;
            lastRequest = error->request_code;
        }
        return 0;
    }

    static inline std::atomic<::Display*> ignored { nullptr };
    XErrorHandler previous = nullptr;
};
} // namespace

// Whether a window has the keyboard is asked by walking up from the window that has it, which may be
// another program's and be destroyed between two requests. In a plug-in the error would reach the
// host's handler and, in a GTK 2 host, end the host: the window keeps it to itself.
TEST(XErrorsInHosts, AskingWhetherTheWindowHasTheKeyboardWhileOtherWindowsComeAndGo)
{
    ASSERT_TRUE(createWindowManagerAtoms()) << "the display named by DISPLAY did not open";
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display to open windows on";
    juce::Component window;
    window.setSize(200, 100);
    window.addToDesktop(0);
    window.setVisible(true);
    auto* peer = window.getPeer();
    ASSERT_NE(peer, nullptr);

    WindowsTakingTheKeyboardInTurn otherProgram;
    ASSERT_NE(otherProgram.getDisplay(), nullptr);
    {
        ErrorsReachingTheProcessHandler errors(otherProgram.getDisplay());
        for (int question = 0; question < 3000; ++question)
            peer->isFocused();
        otherProgram.stop();
        EXPECT_EQ(errors.count, 0) << "X errors reached the process's handler, the last of request " << errors.lastRequest;
    }
    EXPECT_GT(otherProgram.windowsFocused(), 20) << "the other program's windows hardly took the keyboard meanwhile";
}
#endif
