/*
 * Serves a copied list of changes to QML by index. The hasRecord flag keeps an empty list, whose
 * count is 0, apart from no list at all, whose count is -1.
 */
#include "app/uigeneralconfigurationchanges.h"

UiGeneralConfigurationChanges::UiGeneralConfigurationChanges(QObject* parent) : QObject(parent)
{
}

UiGeneralConfigurationChanges::UiGeneralConfigurationChanges(const QVector<UiConfigurationChangeItem::Item>& items,
                                                             QObject* parent)
    : QObject(parent), hasRecord(true), items(items)
{
}

int UiGeneralConfigurationChanges::count()
{
    return hasRecord ? items.size() : -1;
}

UiConfigurationChangeItem* UiGeneralConfigurationChanges::itemAt(int idx)
{
    if (!hasRecord || idx < 0 || idx >= items.size()) {
        return nullptr;
    }
    // Each call makes a new object, which lives until this list is deleted.
    return new UiConfigurationChangeItem(items.at(idx), this);
}
