/*
 * Copies the interface entries out of the worker's list once, in the constructor, and afterwards
 * answers from that copy alone.
 */
#include "app/uiinterfacesdata.h"

#include "app/uiinterfacedata.h"
#include "os/interfacesdata.h"

UiInterfacesData::UiInterfacesData(QObject* parent) : QObject(parent)
{
}

// A null record gives the same state as the default constructor, while an empty one gives a count
// of 0.
UiInterfacesData::UiInterfacesData(const nrv::InterfacesData* record, QObject* parent)
    : QObject(parent), hasRecord(record != nullptr)
{
    if (record == nullptr) {
        return;
    }
    const unsigned int count = record->getInterfaceCount();
    for (unsigned int i = 0; i < count; ++i) {
        entries.push_back(record->getInterfaceAt(i));
    }
}

int UiInterfacesData::getInterfaceCount()
{
    return hasRecord ? static_cast<int>(entries.size()) : -1;
}

UiInterfaceData* UiInterfacesData::getInterfaceAt(int idx)
{
    if (!hasRecord) {
        return nullptr;
    }
    // Keeps its default values when idx is out of range.
    nrv::InterfaceData entry;
    if (idx >= 0 && static_cast<std::size_t>(idx) < entries.size()) {
        entry = entries[static_cast<std::size_t>(idx)];
    }
    return new UiInterfaceData(entry, this);
}
