// The SZDD compressor of the distribution: "SZDD" 0x88 0xF0 0x27 0x33, 'A', the file name's
// replaced last character, the 32-bit length, then LZSS over a 4096-byte window of blanks written
// from 4080: a flag byte read from its low bit (1 a literal; 0 a 12-bit window position and the
// length - 3 in 4 bits). Matches are found by a 3-byte hash with bounded chains: the output
// depends only on the input.
#pragma once
#include <cstddef>
#include <vector>

// False when the input is longer than the 32-bit length can say.
bool SzddCompress(const unsigned char* in, size_t size, char missingChar, std::vector<unsigned char>* out);
