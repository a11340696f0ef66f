// The captioned plain button's copy.
#include "engine/ui/TextButton.h"

namespace Engine {

cTextButton::cTextButton(const cTextButton& _other) : cTextButtonT(_other) {}

cTextButton::~cTextButton() = default;

} // namespace Engine
