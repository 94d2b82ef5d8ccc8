INPUT FILE          EX.PRN
OUTPUT FILE         OUT.CSV
* the title
aaaaaaaaaaaaaaaaaaaa
* the column heads: no row
2

* the details
3
aaaaaa nnnnnn MMMDDDYY
* the total
aaaaaa nnnnnn
* end
