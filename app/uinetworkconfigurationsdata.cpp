/*
 * Holds a copied list of networks and wraps one entry in a new object on each request.
 */
#include "app/uinetworkconfigurationsdata.h"

UiNetworkConfigurationsData::UiNetworkConfigurationsData(QObject* parent) : QObject(parent)
{
}

UiNetworkConfigurationsData::UiNetworkConfigurationsData(const QVector<UiSingleNetworkData::Entry>& entries,
                                                         QObject* parent)
    : QObject(parent), hasRecord(true), entries(entries)
{
}

int UiNetworkConfigurationsData::getNumNetworkConfigurations()
{
    return hasRecord ? entries.size() : -1;
}

UiSingleNetworkData* UiNetworkConfigurationsData::getNetworkConfigurationAt(int idx)
{
    if (!hasRecord) {
        return nullptr;
    }
    const bool inRange = idx >= 0 && idx < entries.size();
    // With three entries, index 2 passes the last one, while 3 or -1 passes null and still returns
    // an object.
    return new UiSingleNetworkData(inRange ? &entries.at(idx) : nullptr, nullptr);
}
