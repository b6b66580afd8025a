#pragma once
// The exceptions a plug-in and the program throw at each other: the platform's family,
// part of the contract.

#include "platform/errors/Errors.h"
