/*
 * Wraps a copied interface record for QML, turning its UTF-8 names into QString on each read, so
 * nothing is cached between reads.
 */
#include "app/uiinterfacedata.h"

#include "app/qtstrings.h"

UiInterfaceData::UiInterfaceData(QObject* parent) : QObject(parent)
{
}

UiInterfaceData::UiInterfaceData(const nrv::InterfaceData& record, QObject* parent)
    : QObject(parent), record(record)
{
}

QString UiInterfaceData::getFriendlyName() const
{
    return fromUtf8String(record.friendlyName());
}

QString UiInterfaceData::getOsName() const
{
    return fromUtf8String(record.osName());
}
