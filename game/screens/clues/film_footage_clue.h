#pragma once
// FilmFootageClue: the interactive page of the film footage clue, whose
// buttons play the sounds of the film. The clue table makes one with every
// build.
#include "framework/screens/info/clues/abstract_interactive_clue.h"

class FilmFootageClue : public AbstractInteractiveClue {};
