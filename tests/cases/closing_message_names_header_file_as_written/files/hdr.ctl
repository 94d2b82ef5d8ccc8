INPUT FILE          In.prn
OUTPUT FILE         Out.Csv
1
aaa
* end
