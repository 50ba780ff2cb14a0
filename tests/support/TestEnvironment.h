#pragma once

namespace orvane::test {

// Points the process at the built resources and at a private, throw-away home and
// configuration folder, so no test ever reads or writes the real user's settings or data.
// Called by the test mains before the application object exists.
void prepareTestEnvironment();

} // namespace orvane::test
