# The version the program reports to its servers and plug-ins, and the title it shows: written
# here once, read by the build and the fuzz build into the generated header tradelark/version.h.
set(TL_PROGRAM_VERSION 20163223)
set(TL_PROGRAM_TITLE VelmoraTradelark2016)
