#pragma once

#include <exception>

// The failure of work that stopped because its caller asked it to (through its stop token).
// Every layer passes it on unchanged, so the one who asked can tell it from a real failure;
// it is never shown to the user as an error.
class CancellationError : public std::exception {
public:
    const char* what() const noexcept override { return "The operation was cancelled."; }
};
