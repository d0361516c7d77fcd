/*
 * Translates between the QString values QML uses and the UTF-8 strings held in the record. The
 * record is the one store: setters write straight through to it and getters convert afresh, so a
 * value changed through getWorkerObject() shows at the next read.
 */
#include "app/uiuserinterventionactivity.h"

#include "app/qtstrings.h"

UiUserInterventionActivity::UiUserInterventionActivity(QObject* parent) : QObject(parent)
{
}

QString UiUserInterventionActivity::getAdditionalValue() const
{
    return fromUtf8String(record.getAdditionalValue());
}

void UiUserInterventionActivity::setAdditionalValue(const QString& value)
{
    record.setAdditionalValue(toUtf8String(value));
}

QString UiUserInterventionActivity::getRestartAppCommandLine() const
{
    return fromUtf8String(record.getRestartAppCommandLine());
}

void UiUserInterventionActivity::setRestartAppCommandLine(const QString& commandLine)
{
    record.setRestartAppCommandLine(toUtf8String(commandLine));
}

QString UiUserInterventionActivity::getShortAppName() const
{
    return fromUtf8String(record.getShortAppName());
}

void UiUserInterventionActivity::setShortAppName(const QString& name)
{
    record.setShortAppName(toUtf8String(name));
}
