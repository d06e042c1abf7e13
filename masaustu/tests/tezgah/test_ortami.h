// test_ortami.h — a fresh temporary folder per test and scoped environment variables.
#pragma once

#include "gecici_klasor.h"
#include "ortam.h"

using test_ortak::GeciciKlasor;
using test_ortak::Ortam;
