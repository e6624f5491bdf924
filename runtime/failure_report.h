#pragma once

// Reports the failure being handled on standard output; call inside a catch.
void ReportCurrentFailure();
