// Runs the body of an automation method and turns the environment's failures into
// automation errors the caller can read.
#pragma once

#include <exception>

#include "base/AutomationError.h"
#include "base/ErrorReporter.h"

template <typename Body>
HRESULT FaceGuard(Body&& body) {
    try {
        return body();
    } catch (const QuillonError& error) {
        return RaiseAutomationError(error.Number(), error.Text(), error.Source());
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return RaiseAutomationError(51, L"Internal error");
    }
}
