#pragma once

#include <QString>
#include <exception>

// The sentence an error carries, for lines that report a failure caught as std::exception_ptr.
QString describedError(const std::exception_ptr& error);
