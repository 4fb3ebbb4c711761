// The shipped program's choice: the site it was built with. It reads nothing
// at run time, so no environment can send its queries elsewhere.
#include "app/site_choice.h"

std::string ChooseSiteAddress() { return {}; }
