#pragma once
// Runs one game callback. An exception ends only that callback, with a line in the error log,
// the way a faulty callback behaves in a managed engine.

#include <exception>

class Component;

void ReportCallbackFailure(const Component* c, const char* what, const char* message);

template <typename F> void GuardCallback(const Component* c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportCallbackFailure(c, what, e.what());
    } catch (...) {
        ReportCallbackFailure(c, what, "unknown exception");
    }
}
