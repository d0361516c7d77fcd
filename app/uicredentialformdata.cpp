/*
 * Builds the credentials form object, either empty or from a copied Form.
 */
#include "app/uicredentialformdata.h"

UiCredentialFormData::UiCredentialFormData(QObject* parent) : QObject(parent)
{
}

UiCredentialFormData::UiCredentialFormData(const Form& form, QObject* parent) : QObject(parent), form(form)
{
}
