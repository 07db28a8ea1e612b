// The host layer's bodies of the Application and KeyManager operations that
// talk to the platform: the global lock, quitting and the keyboard hooks.

#include <mutex>

#include "App/Application.h"
#include "App/KeyManager.h"
#include "Platform/EventLoop.h"
#include "Platform/KeyType.h"

namespace VeltoUI
{

namespace
{
// Made on first use, so that it exists before any static initialiser of
// another file can lock it.
std::recursive_mutex& applicationGlobalLock()
{
    static std::recursive_mutex s_myGlobalLock;
    return s_myGlobalLock;
}
} // namespace

void Application::lockGlobal()
{
    applicationGlobalLock().lock();
}

bool Application::tryLockGlobal()
{
    return applicationGlobalLock().try_lock();
}

void Application::unlockGlobal()
{
    applicationGlobalLock().unlock();
}

void Application::quitApp()
{
    // The loop stops the display links and closes the windows on the main
    // thread, outside this caller's lock, so the lock is neither released
    // nor taken here: a link frame waiting for it can finish first.
    Platform::EventLoop::quit();
}

bool KeyManager::getIsCapsLockOn()
{
    return (Platform::EventLoop::getModifierState() & Platform::ModifierCapsLock) != 0;
}

// Text entry needs no start or end call on this platform: typed text arrives
// with every key event.
void KeyManager::beginKeyboardFocus(UIElement* /*pElement*/) { }

void KeyManager::endKeyboardFocus() { }

} // namespace VeltoUI
