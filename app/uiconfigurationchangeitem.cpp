/*
 * Builds the QML-readable change item, either with the defaults or from a copied Item.
 */
#include "app/uiconfigurationchangeitem.h"

UiConfigurationChangeItem::UiConfigurationChangeItem(QObject* parent) : QObject(parent)
{
}

UiConfigurationChangeItem::UiConfigurationChangeItem(const Item& item, QObject* parent)
    : QObject(parent), item(item)
{
}
