#pragma once

#include <platform/platform_export.h>

#include <functional>

namespace picbook {

// How long work is run: runInBackground in the programs, inline in tests
// that want it so. It returns when work has ended.
using LongWork = std::function<void(const std::function<void()> &work)>;

// Runs work on a thread of its own and returns when it has ended, letting
// this thread's events run meanwhile, so a window keeps painting while a
// large album is copied or a password hashed. The caller must keep its
// commands disabled until the call returns: events run during it. work must
// not touch objects this thread uses meanwhile. Without a running
// application it simply runs work here.
PLATFORM_EXPORT void runInBackground(const std::function<void()> &work);

} // namespace picbook
