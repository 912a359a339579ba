#pragma once

// A field name the schema does not know reads as empty, and the table store only warns
// about it ("TTable Gomast: no field Nmae"). In a test that warning is a fault: once the
// guard is installed, it fails the test function that caused it (the function runs on, and
// the test reports the failure with the warning's text). Outside a test function the run
// stops with the warning.
//
// QtTest installs its own message handler when the run starts, over any installed before,
// so the guard goes on top of it lazily: TestEnv and TestPrompter install it when a test
// makes them, which every test that reaches the store does.
namespace UnknownFieldGuard {

void install();

} // namespace UnknownFieldGuard
