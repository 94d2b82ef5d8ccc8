INPUT FILE          SALES.PRN
OUTPUT FILE         SALES.CSV
* The title line, as one text field.
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
* The blank line and the two heading lines, as text.
3
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
* Twelve detail lines: customer, invoice, amount, invoice date.
12
aaaaaaaaaaaaaaaaaaaa nnnnnnn nnnnnnnnnnn MMMDDDYY
* The blank line and the total line.
2
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa nnnnnnnnn
* end of the control file
