/*
 * Builds objects from a row; a copy takes the row over with a fresh QObject base.
 */
#include "app/uitofix.h"

UiToFix::UiToFix(QObject* parent) : QObject(parent)
{
}

UiToFix::UiToFix(const Row& row, QObject* parent) : QObject(parent), row(row)
{
}

UiToFix::UiToFix(const UiToFix& other) : QObject(nullptr), row(other.getWorkerData())
{
}
