// SPDX-License-Identifier: MIT
// Windows: the C runtime's stream lock, which _getc_nolock reads under.
#include "platform/console_lock.h"

#include <stdio.h>

namespace valueio::platform {

void lock_stream(std::FILE* stream) { _lock_file(stream); }
void unlock_stream(std::FILE* stream) { _unlock_file(stream); }
int getc_locked(std::FILE* stream) { return _getc_nolock(stream); }

}  // namespace valueio::platform
