/*
 * Starts with empty texts or with its own copies of the two given.
 */
#include "app/uiunsupportedosdata.h"

UiUnsupportedOsData::UiUnsupportedOsData(QObject* parent) : QObject(parent)
{
}

UiUnsupportedOsData::UiUnsupportedOsData(const QString& message, const QString& url, QObject* parent)
    : QObject(parent), message(message), url(url)
{
}
