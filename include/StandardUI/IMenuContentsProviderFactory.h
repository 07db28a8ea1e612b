#pragma once
// Makes menu contents providers on demand; the application keeps one for the
// recent-files submenu of the native main menu.

namespace VeltoUI
{

class IMenuContentsProvider;

class IMenuContentsProviderFactory
{
public:
    virtual ~IMenuContentsProviderFactory() = default;
    // A new provider, owned and deleted by the caller.
    virtual IMenuContentsProvider* allocateMenuContentsProvider() = 0;
};

} // namespace VeltoUI
