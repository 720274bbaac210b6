/*
 * Defines the process-wide registry pointer, which stays null until Inicializador sets it.
 */
#include "RegistroDeComponentes.h"

RegistroDeComponentes *registroDeComponentes = nullptr;
