#pragma once

int ondrixHostMain(int argc, char **argv);
