#include "Services/Fields/CompanionPastePermission.h"

#include <atomic>

namespace {

std::atomic<CompanionPastePermission*> registered = nullptr;

}

CompanionPastePermission* CompanionPastePermission::shared()
{
    return registered.load();
}

void CompanionPastePermission::setShared(CompanionPastePermission* permission)
{
    registered.store(permission);
}
