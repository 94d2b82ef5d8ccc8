INPUT FILE          EX.PRN
OUTPUT FILE         OUT.CSV
2
aaaaa nnnn
* end
