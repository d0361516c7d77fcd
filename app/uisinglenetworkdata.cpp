/*
 * Copies the given entry into the QML object, or keeps the defaults for null.
 */
#include "app/uisinglenetworkdata.h"

UiSingleNetworkData::UiSingleNetworkData(QObject* parent) : QObject(parent)
{
}

UiSingleNetworkData::UiSingleNetworkData(const Entry* entry, QObject* parent) : QObject(parent)
{
    if (entry != nullptr) {
        this->entry = *entry;
    }
}
