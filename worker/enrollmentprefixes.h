// How enrolment values given by the enrolment system begin.
#pragma once

namespace nrv {

// An enrolment GUID and an authorization token carry these prefixes (case counts). Values
// handed to the worker's token operation must have them; the server reports include a value
// only when it has its prefix.
constexpr const char* kEnrollmentGuidPrefix = "Enrollment-";
constexpr const char* kAuthorizationTokenPrefix = "TOKEN-";

}  // namespace nrv
