/*
 * Serves QML from a private heap copy of an intervention record. Whether there is one is settled
 * at construction and does not change later, so each getter tests the pointer and gives a fixed
 * fallback without one.
 */
#include "app/uiuserinterventiondata.h"

#include "app/qtstrings.h"

UiUserInterventionData::UiUserInterventionData(QObject* parent) : QObject(parent)
{
}

// Inside the initialiser record means the parameter, not the member of the same name, so the new
// object is copied from the caller's.
UiUserInterventionData::UiUserInterventionData(const nrv::UserInterventionData& record, QObject* parent)
    : QObject(parent), record(new nrv::UserInterventionData(record))
{
}

int UiUserInterventionData::getSettingId() const
{
    return record ? static_cast<int>(record->settingId()) : -1;
}

QString UiUserInterventionData::getActivityRequiredDisplayText() const
{
    return record ? fromUtf8String(record->activityRequiredDisplayText()) : QString();
}

QString UiUserInterventionData::getPostActivityDisplayText() const
{
    return record ? fromUtf8String(record->postActivityDisplayText()) : QString();
}

QString UiUserInterventionData::getHelpLink() const
{
    return record ? fromUtf8String(record->helpLink()) : QString();
}

bool UiUserInterventionData::getCanBeInstalled() const
{
    return record ? record->canBeInstalled() : false;
}

int UiUserInterventionData::getSimpleRequestId() const
{
    return record ? static_cast<int>(record->simpleRequestId()) : -1;
}

bool UiUserInterventionData::getIsRequired() const
{
    return record ? record->isRequired() : false;
}

QString UiUserInterventionData::getSettingSpecificData() const
{
    return record ? fromUtf8String(record->getSettingSpecificData()) : QString();
}
