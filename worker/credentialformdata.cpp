/*
 * Defines the constructors; a default-built form is marked invalid.
 */
#include "worker/credentialformdata.h"

namespace nrv {

CredentialFormData::CredentialFormData() = default;

CredentialFormData::CredentialFormData(bool isValid) : isValid(isValid) {}

}  // namespace nrv
