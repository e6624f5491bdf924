#pragma once

// Converts Settings.InputFileName into its ".c" file and reports on the
// console. A missing input is reported without a failure report; the result
// is then false.
bool ConvertBmp();
