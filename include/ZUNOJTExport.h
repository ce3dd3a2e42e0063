// Symbol visibility of the exported classes and C entry functions.
#pragma once
#define ZUNOJT_EXPORT __attribute__((visibility("default")))
