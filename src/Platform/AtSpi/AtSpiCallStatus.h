#pragma once

// How a call to an accessible object ended. `gone` means the object no longer exists: its app
// does not know it, or the app left the bus. Any other failure, a time-out included, is
// `failed` and says nothing about the object. `unsupported` means the object does not offer the
// interface or method asked for, so nothing was done.
enum class AtSpiCallStatus {
    answered,
    gone,
    failed,
    unsupported,
};
