/*
 * Allocates a model at once, so Model can be dereferenced before a file is read.
 */
#include "corvane/preview/QuibState.h"

namespace corvane::preview {

QuibState::QuibState() : Model(std::make_unique<model>()) {}

} // namespace corvane::preview
