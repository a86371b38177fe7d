// The environment's windows: bound to their objects the one way every window is, with a
// failing handler reported like any failing step of the environment (retry runs the
// message again). Derived names its module for the report: static constexpr wchar_t
// kModuleName[] = L"frmMain";
#pragma once

#include <exception>

#include "quil/QuilBoundWindow.h"
#include "base/ErrorReporter.h"

template <class Derived>
class EnvironmentWindow : public QuilBoundWindow<Derived> {
public:
    bool OnWindowFailure(std::exception_ptr failure) { return ReportWindowFailure(Derived::kModuleName, failure); }
};
