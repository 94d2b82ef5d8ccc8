3
aaa
2.5
nnn
0.5
aaa
-1
aaa
1
aaa
* end
