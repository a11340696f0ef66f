// The click binding of game buttons: a button's handler is kept in one process-wide table and the
// button's click callback points at one dispatcher, which runs the handler only while the tutorial
// lets that button be pressed. The screens' own buttons set their callbacks directly.
#pragma once

#include "engine/core/Types.h"

namespace Engine {
class cButtonPrototype;
class cView;
} // namespace Engine

// A bound handler: called with the clicked button.
using fClickHandler = void (*)(Engine::cView* _view);

// Keeps the handler under the button (replacing the one bound before) and makes the dispatcher the
// button's click callback, replacing whatever callback it had. The button is held by its serial, so
// a new button that takes the address of a dead one is bound on its own. A null button binds
// nothing.
void bindClickHandler(fClickHandler _handler, Engine::cButtonPrototype* _button);

// The click callback of every bound button. The button's handler runs when the tutorial manager
// exists and lets the button be pressed; a view that is no bound button calls nothing. Afterwards
// the entries of buttons that have died are dropped. The handler may hide, discard or bind buttons,
// the clicked one among them.
void onBoundViewClick(Engine::cView* _view);

// How many buttons the table holds, dead ones not yet dropped included.
Int getBoundClickHandlerCount();
