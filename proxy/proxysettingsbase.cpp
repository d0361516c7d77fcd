/*
 * Supplies the base's defaults: a store counts as critical and present unless it overrides these.
 */
#include "proxy/proxysettingsbase.h"

namespace nrv {

ProxySettingsBase::ProxySettingsBase(RuntimeData* runtimeData) : mRuntimeData(runtimeData) {}

ProxySettingsBase::~ProxySettingsBase() = default;

bool ProxySettingsBase::isCritical() { return true; }

bool ProxySettingsBase::isAvailable() { return true; }

}  // namespace nrv
