#pragma once
// Starts cuisun-demo-service from the program's folder on free loopback ports and
// reads the addresses it prints.

#include "core/draws/service_addresses.h"
#include "tied_child.h"

#include <memory>
#include <optional>

class DemoLauncher
{
public:
    ~DemoLauncher();
    std::optional<ServiceAddresses> Start(const QString &programDir, int timeoutMs = 10000);

private:
    std::unique_ptr<TiedChild> m_child;
};
