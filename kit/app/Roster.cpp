#include <Roster.h>

app_info::app_info()
	:
	thread(-1),
	team(-1),
	port(-1),
	flags(0),
	signature()
{
}
